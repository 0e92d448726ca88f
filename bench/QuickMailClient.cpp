// The mail client of the size curve under Wine: a program that ends at once, so that the launcher and the
// baseline each pay the shell's start of it and nothing that a real mail client would add.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
