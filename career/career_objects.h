// The career screens' classes, registered with the object factory by number.
#pragma once

void RegisterCareerObjects();
