#pragma once
// The desktop's file dialog as a separate process: zenity, else kdialog, found on PATH and
// started directly (no shell), so nothing in the arguments is ever interpreted. The MIME
// types asked for become file-name patterns of the dialog's filter; the program prints the
// chosen path, and a cancelled dialog exits with a non-zero status.
#include <sys/types.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/FilePicker.h"

namespace engine {

// File-name patterns of a MIME type ("image/*" -> *.png *.jpg ...); upper-case spellings are
// included because the dialogs compare patterns with letter case. An unknown type gives "*".
std::vector<std::string> FilePatternsForMimeType(const std::string& mimeType);
// The argument lists (program name first) for each dialog program.
std::vector<std::string> ZenityArguments(const std::vector<std::string>& mimeTypes);
std::vector<std::string> KdialogArguments(const std::vector<std::string>& mimeTypes,
                                          const std::string& startFolder);
// The full path of `program` found on PATH (executable regular file), or "".
std::string FindProgramOnPath(const std::string& program);

class NativeFilePickerBackend : public FilePickerBackend {
public:
    explicit NativeFilePickerBackend(Log& log) : log(log) {}
    ~NativeFilePickerBackend() override;

    bool Start(const std::vector<std::string>& mimeTypes) override;
    bool Poll(std::optional<std::string>& path) override;
    void Abort() override;

private:
    void Close();
    Log& log;
    pid_t child = -1;
    int output = -1;  // read end of the child's stdout
    std::string printed;
};

}  // namespace engine
