// A program that only runs, for a test that needs a process of a given name (copied as OUTLOOK.EXE, say); it ends
// by itself after two minutes should the test that started it not end it.
#include <windows.h>

int main() {
    Sleep(120000);
    return 0;
}
