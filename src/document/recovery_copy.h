// Recovery copies: the unsaved picture of a running program, kept in the user's state
// folder ($XDG_STATE_HOME/daubery/recovery, else ~/.local/state/daubery/recovery) so
// that a crash or a kill loses at most the last moments of work. Each process keeps at
// most one copy, named after its process id and start time, and holds a lock on it for
// as long as it lives: the kernel drops the lock with the process, so a copy that can be
// locked is one left behind, whatever became of the process number.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/formats/image_format.h"
#include "document/history_journal.h"
#include "document/picture_metadata.h"

class CDauberyDoc;

struct RecoveryCopy {
    long pid = 0;
    std::uint64_t started = 0; // the process's start time, in clock ticks after boot
    std::string path;          // the picture's file, empty for a new picture
    std::string title;
    PictureMetadata metadata;
    // What a save of it keeps from the file it was opened from: the JPEG quality, a
    // palette file's entries.
    SaveOptions options;
    std::vector<BYTE> dib; // the picture as a packed DIB, at its own depth
    // Written: the history as kept when the copy is written whole (may be empty).
    std::vector<BYTE> history;
    // Read: the history's records in the order they were written (HistoryJournal).
    HistoryJournal::Records journal;
};

// The folder, made with mode 0700 when missing and kept at 0700; empty when it cannot
// be made or is not the user's own.
std::string RecoveryFolder();
// This process's copy in `folder`.
std::string OwnRecoveryFile(const std::string& folder);

// The document's picture, path, title, metadata and save options, copied so that they can be
// written while the document goes on changing.
RecoveryCopy SnapshotForRecovery(const CDauberyDoc& doc);

// The same copy made a slice at a time, so that no step holds up drawing for long.
// Between slices the picture must not change; Unchanged says whether it still is the
// one being copied.
class RecoverySnapshot {
public:
    // `streamed`: the rows go out in slices (NextSlice), no room is kept for them.
    explicit RecoverySnapshot(const CDauberyDoc& doc, bool streamed = false);
    // Copies up to `bytes` more of the rows; true once the copy is whole.
    bool Continue(std::size_t bytes);
    // For a copy streamed to the writer: the packed picture's header (at once) and up to
    // `bytes` of its rows go in `slice` instead of the copy, which keeps only the head.
    // True once every row has gone.
    bool NextSlice(std::size_t bytes, std::vector<BYTE>& slice);
    // The packed picture's size: header, colours and rows.
    std::uint64_t DibBytes() const { return m_headerBytes + m_rows; }
    // The copy without its picture: what goes before the picture's rows.
    const RecoveryCopy& Head() const { return m_copy; }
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
    // A picture with alpha goes behind a V5 header, its fourth bytes turned into alpha.
    bool m_alpha = false;
    std::size_t m_headerBytes = 0;
    bool m_headerSent = false;
    // Copies `n` bytes of rows from where the copy stands into `out`.
    void CopyRows(BYTE* out, std::size_t n);
};

// Writes through a temporary file renamed over the target when complete. With `held`
// the new copy stays open and locked, its descriptor put there (the old one closed).
bool WriteRecoveryCopy(const std::string& file, const RecoveryCopy& copy, int* held = nullptr);
// False for a file that is not a whole recovery copy. Links are not followed.
bool ReadRecoveryCopy(const std::string& file, RecoveryCopy& copy);
// The same from an open copy; `headOnly` stops before the picture.
bool ReadRecoveryCopy(int fd, RecoveryCopy& copy, bool headOnly = false);

// Writes and removes this process's copy on a thread of its own, so that a large
// picture never holds up drawing. Requests are done in order; what still waits when a
// copy is to be written whole again is dropped.
class RecoveryWriter {
public:
    RecoveryWriter();
    // Finishes the request in hand and the last one waiting.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    void Write(const std::string& file, RecoveryCopy copy);
    // A copy written whole as it is made, so that no picture-size buffer exists: `head`
    // without its picture at once, the packed picture's `dibBytes` in slices, then the
    // history; Finish puts it in place. A new Begin, a Write or a Remove drops one under way.
    void Begin(const std::string& file, const RecoveryCopy& head, std::uint64_t dibBytes);
    void Slice(std::vector<BYTE> bytes);
    void Finish(std::vector<BYTE> history);
    // The same with the history frozen, written out in pieces by the writer's thread.
    void Finish(std::shared_ptr<const HistoryJournal::Frozen> history);
    // Returns once at most `most` requests are left, the one in hand included.
    void WaitForBacklog(std::size_t most);
    // Appends records (the history's journal) to the copy in place, in turn after the
    // writes before; nothing when there is no copy in place.
    void Append(const std::string& file, std::vector<BYTE> records);
    // Done at once: the file is gone when this returns, and a write under way is dropped.
    void Remove(const std::string& file);
    // Whether the last write or append finished made its copy (true before any).
    bool LastWriteMade();
    // Returns once every request so far is done.
    void Wait();

private:
    enum class Kind { Whole, Append, Begin, Slice, Finish };
    struct Request {
        Kind kind = Kind::Whole;
        std::string file;
        std::optional<RecoveryCopy> copy; // Whole, Begin
        std::vector<BYTE> records;        // Append: the records; Slice: rows; Finish: history
        std::uint64_t dibBytes = 0;       // Begin
        unsigned generation = 0;
        std::shared_ptr<const HistoryJournal::Frozen> history = nullptr; // Finish, instead of records
    };
    // The streamed copy being written: its locked temporary.
    struct Stream {
        int fd = -1;
        std::string file;
        std::string temp;
        unsigned generation = 0;
    };
    void Run();
    void Post(Request request);
    // Called with m_mutex held and the thread's own; unlinks the stream's temporary.
    void DropStream();
    void Streamed(std::unique_lock<std::mutex>& lock, Request& request);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // A copy written whole drops what waits before it; appends wait in turn.
    std::deque<Request> m_waiting;
    // Every removal moves it on, so a write begun before one is not put in place.
    unsigned m_generation = 0;
    int m_held = -1; // the copy in place, open and locked
    Stream m_stream;
    bool m_lastMade = true;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
