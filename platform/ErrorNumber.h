// Windows system error numbers, the one language in which every platform reports a failed file operation.
#pragma once

#include <cstdint>

namespace platform {

using ErrorNumber = std::uint32_t;

constexpr ErrorNumber kNoError = 0;
constexpr ErrorNumber kFileNotFound = 2;
constexpr ErrorNumber kPathNotFound = 3;
constexpr ErrorNumber kTooManyOpenFiles = 4;
constexpr ErrorNumber kAccessDenied = 5;
constexpr ErrorNumber kNotEnoughMemory = 8;
constexpr ErrorNumber kWriteFault = 29;
constexpr ErrorNumber kReadFault = 30;
constexpr ErrorNumber kGeneralFailure = 31;
constexpr ErrorNumber kSharingViolation = 32;
constexpr ErrorNumber kFileExists = 80;
constexpr ErrorNumber kDiskFull = 112;
constexpr ErrorNumber kFilenameTooLong = 206;

}  // namespace platform
