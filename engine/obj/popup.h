// The base of the popup windows: creation, opening with two values, drawing.
#pragma once

class CPopup {
public:
    CPopup() {}
    virtual ~CPopup() {}

    virtual int Create() { bCreated = 1; return 1; }
    virtual int Init(int a, int b) { iParamA = a; iParamB = b; return 1; }
    virtual int Draw() { return 1; }

    // What subclasses put in their Init: the base Init, then 1.
    int InitWrap(int a, int b) { CPopup::Init(a, b); return 1; }

    int iParamA = 0;
    int iParamB = 0;
    int bCreated = 0;
    int bVisible = 1;
};
