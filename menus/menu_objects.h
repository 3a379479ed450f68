// The menu scenes' classes, registered with the object factory by number.
#pragma once

void RegisterMenuObjects();
