#pragma once
// Errors of the dBase layer.
#include <exception>
#include <stdexcept>
#include <string>

namespace vardes::dbf {

// A failure of the table layer: a damaged or missing file, a table in use, a value
// that does not fit its field, a misuse of a cursor. The message names the file.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // A failed system call on the file: its errno value (ENOSPC for a full disk).
    Error(const std::string& what, int cause) : std::runtime_error(what), cause_(cause) {}
    // The errno value of the failed system call; 0 for a fault of the file itself.
    int cause() const { return cause_; }

private:
    int cause_ = 0;
};

// Thrown by an event hook to cancel the operation that fired it without an error:
// the layer catches it, undoes nothing that was not yet done and reports `false`.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

}  // namespace vardes::dbf
