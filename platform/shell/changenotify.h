#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

// Change notification for folders (inotify) and the events a watching thread
// waits on beside it. Both are waited on together by WaitForChange, so that a
// thread that watches uses no processor time while nothing happens.
namespace shell {

// The change kinds a watcher asks for (the shell's FILE_NOTIFY_CHANGE values).
enum : unsigned {
    FILE_NOTIFY_CHANGE_FILE_NAME = 0x1,
    FILE_NOTIFY_CHANGE_DIR_NAME = 0x2,
    FILE_NOTIFY_CHANGE_ATTRIBUTES = 0x4,
    FILE_NOTIFY_CHANGE_SIZE = 0x8,
    FILE_NOTIFY_CHANGE_LAST_WRITE = 0x10,
};

// One inotify instance watching folders (without their subfolders).
class ChangeNotifier {
public:
    explicit ChangeNotifier(unsigned filter);
    ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Starts watching folder; false when it cannot be watched.
    bool Add(const QString& folder);
    // Stops watching every folder.
    void Clear();
    int Count() const { return m_count; }
    // Reads what is pending; true when a change of the filter's kinds was
    // among it. -1: the notification failed and can no longer be read.
    int Drain();

private:
    int m_fd = -1;
    unsigned m_filter;
    int m_count = 0;
};

// Events that another thread sets and the waiting thread tests (bits 0-31).
class WaitEvents {
public:
    WaitEvents();
    ~WaitEvents();
    WaitEvents(const WaitEvents&) = delete;
    WaitEvents& operator=(const WaitEvents&) = delete;

    void Set(int event);
    // Whether the event is set; clears it (an auto-reset event).
    bool Take(int event);
    bool IsSet(int event) const;
    int Fd() const { return m_fd; }
    // Empties the wake-up counter (the bits stay).
    void Settle();

private:
    int m_fd = -1;
    std::atomic<std::uint32_t> m_bits{0};
};

enum class WaitResult { Event, Change, Timeout, Failed };
// Waits for an event, a change of notifier (may be none) or the time-out
// (negative: none).
WaitResult WaitForChange(WaitEvents& events, ChangeNotifier* notifier, int timeoutMs);

} // namespace shell
