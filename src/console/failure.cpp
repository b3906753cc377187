/*
 * Maps an error code to its fixed message through one switch that keeps no state. The views it
 * returns refer to string literals, so they stay valid for the whole run.
 */
#include "console/failure.h"

namespace tallybox {

std::string_view error_message(int code) {
    switch (code) {
        case error::IllegalFunctionCall: return "Illegal function call";
        case error::Overflow: return "Overflow";
        case error::OutOfStringSpace: return "Out of string space";
        case error::DeviceTimeout: return "Device Timeout";
        case error::DeviceFault: return "Device Fault";
        case error::OutOfPaper: return "Out of Paper";
        case error::BadFileNumber: return "Bad file number";
        case error::FileNotFound: return "File not found";
        case error::DiskFull: return "Disk full";
        case error::InputPastEnd: return "Input past end";
        case error::FileAlreadyExists: return "File already exists";
        case error::TooManyFiles: return "Too many files";
        case error::DeviceUnavailable: return "Device Unavailable";
        case error::PermissionDenied: return "Permission Denied";
        case error::PathFileAccessError: return "Path/File Access Error";
        // Codes without a case, 0 and negative ones included, end here, so a caller gets a
        // non-empty text for whatever it passes.
        default: return "Unprintable error";
    }
}

}  // namespace tallybox
