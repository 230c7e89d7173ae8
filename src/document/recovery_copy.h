// Recovery copies: the unsaved picture of a running program, kept in the user's state
// folder ($XDG_STATE_HOME/daubery/recovery, else ~/.local/state/daubery/recovery) so
// that a crash or a kill loses at most the last moments of work. Each process keeps at
// most one copy, named after its process id and start time; the copy records them too,
// so the next start can tell a copy left behind from one still in use.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/picture_metadata.h"

class CDauberyDoc;

struct RecoveryCopy {
    long pid = 0;
    std::uint64_t started = 0; // the process's start time, in clock ticks after boot
    std::string path;          // the picture's file, empty for a new picture
    std::string title;
    PictureMetadata metadata;
    std::vector<BYTE> dib; // the picture as a packed DIB, at its own depth
};

// The folder, made with mode 0700 when missing; empty when it cannot be made.
std::string RecoveryFolder();
// This process's copy in `folder`.
std::string OwnRecoveryFile(const std::string& folder);

// The document's picture, path, title and metadata, copied so that they can be
// written while the document goes on changing.
RecoveryCopy SnapshotForRecovery(const CDauberyDoc& doc);

// The same copy made a slice at a time, so that no step holds up drawing for long.
// `room` is a buffer to reuse (its pages already touched). Between slices the picture
// must not change; Unchanged says whether it still is the one being copied.
class RecoverySnapshot {
public:
    RecoverySnapshot(const CDauberyDoc& doc, std::vector<BYTE> room = {});
    // Copies up to `bytes` more of the rows; true once the copy is whole.
    bool Continue(std::size_t bytes);
    bool Unchanged(const CDauberyDoc& doc) const;
    bool Failed() const { return m_failed; }
    RecoveryCopy Take() { return std::move(m_copy); }

private:
    RecoveryCopy m_copy;
    const BYTE* m_bits = nullptr;
    std::size_t m_rows = 0;
    std::size_t m_done = 0;
    unsigned m_changes = 0;
    bool m_failed = false;
};

// Writes through a temporary file renamed over the target when complete.
bool WriteRecoveryCopy(const std::string& file, const RecoveryCopy& copy);
// False for a file that is not a whole recovery copy.
bool ReadRecoveryCopy(const std::string& file, RecoveryCopy& copy);

// The copies in `folder` whose writing process has ended, the most recent first.
std::vector<std::string> AbandonedRecoveryCopies(const std::string& folder);

// Writes and removes this process's copy on a thread of its own, so that a large
// picture never holds up drawing. Requests are done in order; a write still waiting
// when a newer request comes is dropped.
class RecoveryWriter {
public:
    RecoveryWriter();
    // Finishes the request in hand and the last one waiting.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    void Write(const std::string& file, RecoveryCopy copy);
    void Remove(const std::string& file);
    // The picture buffer of the last write once it is done, for the next copy to reuse;
    // a removal lets go of it.
    std::vector<BYTE> TakeRoom();
    // Returns once every request so far is done.
    void Wait();

private:
    struct Request {
        std::string file;
        std::optional<RecoveryCopy> copy; // none: remove the file
    };
    void Run();
    void Post(Request request);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_waiting;
    std::vector<BYTE> m_room;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
