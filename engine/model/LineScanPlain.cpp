// The line scan where the processor has no vector code of ours: byte by byte only; the build chooses this file for
// every target but x86.
#include "engine/model/LineScanner.h"

namespace engine {
namespace line_scan {

bool Supported(Kind kind) { return kind == Kind::kPlain; }

bool Scanner::Vector(std::size_t&, std::size_t, Kind) { return false; }

}  // namespace line_scan
}  // namespace engine
