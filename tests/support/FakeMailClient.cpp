// A stand-in mail client for the tests: records that it was started and with which arguments,
// in "mailclient.log" in its working directory.
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::ofstream log("mailclient.log", std::ios::binary | std::ios::app);
    log << "started with " << argc - 1 << " arguments\n";
    for (int i = 1; i < argc; ++i) {
        log << "[" << argv[i] << "]\n";
    }
    return 0;
}
