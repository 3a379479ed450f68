// Program entry.
#include "app/application.h"

// Passes the arguments, without the program's own name, to GameMain.
int main(int argc, char** argv) { return GameMain(argc - 1, argv + 1); }
