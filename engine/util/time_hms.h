// Hours, minutes and seconds from a count of seconds.
#pragma once

class CTimeHMS {
public:
    int iHour = 0;
    int iMin = 0;
    float fSec = 0.0f;
    virtual ~CTimeHMS() {}
    CTimeHMS* Set(const float* seconds);
};

class CTimeValue {
public:
    int iHour = 0;
    int iMin = 0;
    float fSec = 0.0f;
    virtual ~CTimeValue() {}
    CTimeValue* Set(const float* seconds);
};

class CTimePair {
public:
    CTimeHMS hms;
    CTimeValue value;
    CTimePair();
    virtual ~CTimePair() {}
};
