/*
 * Queues the game's file requests, shows one pick at a time through a replaceable backend and
 * hands each result to the waiting callbacks. PickFile adds to the queue and StartNext opens its
 * front entry. The subscription to onBeforeUpdate then polls the backend every frame until it
 * reports an end, and Answer removes the entry and runs its callbacks. The scripted backend stands
 * in for a dialog by replaying queued answers.
 */
#include "engine/device/FilePicker.h"

#include <cstdlib>
#include <utility>

#include "engine/core/FileRead.h"
#include "engine/core/World.h"
#include "engine/device/NativeFilePicker.h"

namespace engine {

bool ScriptedFilePickerBackend::LoadAnswers(const std::string& file, Log& log) {
    std::string text, error;
    // A list of paths: a megabyte is far more than any script needs.
    if (!ReadTextFileBounded(file, 1u << 20, text, error)) {
        log.Error("File picker answers not read: " + error);
        return false;
    }
    // A newline at the very end adds no answer, but a blank line in between does:
    // "a.png\n\ncancel\n" queues a.png and two cancels.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line == "cancel")
            AnswerCancel();
        else
            Answer(line);
        start = end + 1;
    }
    return true;
}

bool ScriptedFilePickerBackend::Start(const std::vector<std::string>& mimeTypes) {
    asked.push_back(mimeTypes);
    return true;
}

bool ScriptedFilePickerBackend::Poll(std::optional<std::string>& path) {
    if (answers.empty()) {
        if (!cancelWhenEmpty) return false;
        path.reset();
        return true;
    }
    path = std::move(answers.front());
    answers.pop_front();
    return true;
}

FilePicker::FilePicker(World& w) : world(w) {
    const char* answersFile = std::getenv("NB_FILE_PICKER_ANSWERS");
    if (answersFile && *answersFile) {
        auto scriptedBackend = std::make_unique<ScriptedFilePickerBackend>(true);
        // When the file cannot be read the queue stays empty, so every pick is cancelled rather
        // than left open.
        scriptedBackend->LoadAnswers(answersFile, world.log());
        impl = std::move(scriptedBackend);
    } else if (world.options().headless) {
        impl = std::make_unique<ScriptedFilePickerBackend>();
    } else {
        impl = std::make_unique<NativeFilePickerBackend>(world.log());
    }
    beforeUpdate = world.onBeforeUpdate.Subscribe([this] { Poll(); });
}

FilePicker::~FilePicker() {
    // The subscribed lambda holds `this`, so it is disconnected before anything else goes.
    // Callbacks still queued are dropped uncalled.
    beforeUpdate.Disconnect();
    if (open && impl) impl->Abort();
}

void FilePicker::PickFile(const std::vector<std::string>& mimeTypes, Callback callback) {
    // Only the last request is compared, which keeps the order: pictures, sounds, pictures makes
    // three entries.
    if (!requests.empty() && requests.back().mimeTypes == mimeTypes)
        requests.back().callbacks.push_back(std::move(callback));
    else
        requests.push_back(Request{mimeTypes, {std::move(callback)}});
    StartNext();
}

void FilePicker::SetBackend(std::unique_ptr<FilePickerBackend> backend) {
    if (open) {
        impl->Abort();
        Answer(std::nullopt);
    }
    impl = std::move(backend);
    StartNext();
}

void FilePicker::StartNext() {
    // A pick that cannot open at all counts as cancelled; the next one is tried.
    while (!open && !requests.empty()) {
        open = true;
        if (!impl->Start(requests.front().mimeTypes)) Answer(std::nullopt);
    }
}

void FilePicker::Poll() {
    if (!open) return;
    std::optional<std::string> path;
    if (impl->Poll(path)) {
        Answer(path);
        // Does nothing if a callback has already opened the next pick through PickFile.
        StartNext();
    }
}

void FilePicker::Answer(const std::optional<std::string>& path) {
    open = false;
    if (requests.empty()) return;
    // A callback may ask for the next pick at once: it queues behind the rest.
    Request done = std::move(requests.front());
    // Taken off the queue before the callbacks run, so a PickFile made inside one cannot join the
    // request being answered.
    requests.pop_front();
    for (Callback& c : done.callbacks)
        if (c) c(path);
}

}  // namespace engine
