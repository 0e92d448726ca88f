// A stand-in for a mail client that reads its signature file whenever it likes: in its working folder, reads
// "sig.txt" whole again and again until a file "stop" is there, then writes to "reads.txt" how many reads there
// were, how many found the file empty, and how many found less than a whole signature (a whole one starts with
// the line "<<first>>" and ends with the line "<<last>>"). Opens the file as the C library does, sharing reading
// and writing with other programs.
#include <fstream>
#include <iterator>
#include <string>

#include "support/WrittenLines.h"

int main() {
    const std::string first = testing_support::Written("<<first>>\r\n"),
                      last = testing_support::Written("<<last>>\r\n");
    long reads = 0, empty = 0, partial = 0;
    for (;;) {
        const bool stopping = std::ifstream("stop").good();
        std::ifstream in("sig.txt", std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ++reads;
            if (text.empty()) {
                ++empty;
            } else if (text.rfind(first, 0) != 0 || text.size() < last.size() ||
                       text.compare(text.size() - last.size(), last.size(), last) != 0) {
                ++partial;
            }
        }
        if (stopping) {
            break;
        }
    }
    std::ofstream("reads.txt") << reads << " " << empty << " " << partial << "\n";
    return 0;
}
