#pragma once
// The device's file picker: the player picks one file of the given MIME types ("image/*",
// "audio/*", "video/*") and the game receives its path, or none when the player cancelled.
//
// The answer is delivered on the main thread at the start of a later frame, once per request.
// A request for the same types made while a pick is still open does not open a second dialog:
// the open pick answers both, in the order they were made. A request for other types waits
// its turn and opens its own dialog once the open one has ended, so a sound pick never gets
// the answer of a picture pick.
//
// Backends: a native dialog process on the desktop (NativeFilePickerBackend), scripted answers
// in tests and headless runs (ScriptedFilePickerBackend). The World's service chooses:
//   NB_FILE_PICKER_ANSWERS=FILE  scripted answers read from FILE, one a line ("cancel" or an
//                                empty line for a cancelled pick); once they run out, every
//                                further pick is cancelled;
//   a headless World             scripted, with no answers queued (picks stay open until a
//                                test answers them);
//   otherwise                    the native dialog.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class World;
class Log;

// One open pick at a time; Start opens it, Poll is asked once a frame until it answers.
class FilePickerBackend {
public:
    virtual ~FilePickerBackend() = default;
    // Opens the pick; false when it cannot be opened at all (then it counts as cancelled).
    virtual bool Start(const std::vector<std::string>& mimeTypes) = 0;
    // True once the pick has ended; `path` then holds the picked file or none.
    virtual bool Poll(std::optional<std::string>& path) = 0;
    // Ends an open pick without an answer (the World is going away).
    virtual void Abort() {}
};

class ScriptedFilePickerBackend : public FilePickerBackend {
public:
    // With `cancelWhenEmpty`, a pick with no queued answer is cancelled at once; without it, it
    // stays open until an answer is queued.
    explicit ScriptedFilePickerBackend(bool cancelWhenEmpty = false) : cancelWhenEmpty(cancelWhenEmpty) {}
    void Answer(std::string path) { answers.emplace_back(std::move(path)); }
    void AnswerCancel() { answers.emplace_back(std::nullopt); }
    // Queues the answers of a file, one a line; false when it cannot be read.
    bool LoadAnswers(const std::string& file, Log& log);

    bool Start(const std::vector<std::string>& mimeTypes) override;
    bool Poll(std::optional<std::string>& path) override;

    // What the game asked for, one entry per opened pick.
    const std::vector<std::vector<std::string>>& requests() const { return asked; }
    std::size_t pendingAnswers() const { return answers.size(); }

private:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::vector<std::string>> asked;
    bool cancelWhenEmpty;
};

class FilePicker {
public:
    using Callback = std::function<void(const std::optional<std::string>& path)>;

    explicit FilePicker(World& world);
    ~FilePicker();
    FilePicker(const FilePicker&) = delete;
    FilePicker& operator=(const FilePicker&) = delete;

    // Asks for one file of `mimeTypes`; `callback` gets the answer on a later frame.
    void PickFile(const std::vector<std::string>& mimeTypes, Callback callback);
    bool IsOpen() const { return open; }

    // Replaces the backend (an open pick is aborted and its requests answered with none).
    void SetBackend(std::unique_ptr<FilePickerBackend> backend);
    FilePickerBackend& backend() { return *impl; }
    // The scripted backend, when that is the one in use.
    ScriptedFilePickerBackend* scripted() { return dynamic_cast<ScriptedFilePickerBackend*>(impl.get()); }

private:
    struct Request {
        std::vector<std::string> mimeTypes;
        std::vector<Callback> callbacks;
    };
    void Poll();
    void StartNext();
    void Answer(const std::optional<std::string>& path);

    World& world;
    std::unique_ptr<FilePickerBackend> impl;
    std::deque<Request> requests;  // the front one is open while `open`
    bool open = false;
    Connection beforeUpdate;
};

}  // namespace engine
