// Program entry.
#include "engine/core/application.h"

int main(int argc, char** argv) { return GameMain(argc - 1, argv + 1); }
