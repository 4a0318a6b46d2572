/*
 * Loads a whole regular file into a byte vector or a string through one template, so both public
 * functions share the same checks. The path is opened once, the type and size are checked on that
 * descriptor, and a loop then reads until end of file. Both outputs are cleared first: success
 * leaves `error` empty, and a refusal leaves `out` empty with the reason in `error`.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

template <typename Buffer>
bool ReadInto(const std::string& path, std::size_t maxBytes, Buffer& out, std::string& error) {
    out.clear();
    error.clear();
    const std::string quoted = "\"" + path + "\"";
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    // Non-blocking so that opening a FIFO with no writer returns at once; the type is then
    // checked on the open descriptor, so nothing can swap the file in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + quoted + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + quoted + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error =
            "cannot read " + quoted + ": " + (S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
        ::close(fd);
        return false;
    }
    // Refuses an oversized file before any memory is reserved for it. The reported size is only a
    // first estimate, so the bytes really read are checked again after the loop.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        error = "cannot read " + quoted + ": larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        // One byte of room past the cap shows a file that grew while being read.
        if (got == out.size()) {
            if (out.size() > maxBytes) break;
            const std::size_t room = maxBytes - out.size();
            // With a cap of 100 and a 100-byte file, room is 0 and the buffer grows to 101. A read
            // of 0 bytes then means success, while one more byte makes got 101 and the file is
            // refused.
            out.resize(out.size() + (room < 65536 ? room + 1 : 65536));
        }
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any byte arrived, so the same offset is tried
            // again.
            if (errno == EINTR) continue;
            error = "cannot read " + quoted + ": " + std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (got > maxBytes) {
        error = "cannot read " + quoted + ": larger than " + std::to_string(maxBytes) + " bytes";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

bool ReadFileBounded(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out,
                     std::string& error) {
    return ReadInto(path, maxBytes, out, error);
}

bool ReadTextFileBounded(const std::string& path, std::size_t maxBytes, std::string& out,
                         std::string& error) {
    return ReadInto(path, maxBytes, out, error);
}

}  // namespace engine
