/*
 * Turns inotify events into a yes or no for the change kinds a watcher asked for, and lets another
 * thread wake the wait. WaitForChange polls an inotify descriptor and an eventfd together and just
 * says which one woke it. After Change the caller has to call Drain, or the unread queue ends the
 * next wait at once; after Event it looks at the bits with Take or IsSet. Both descriptors are
 * non-blocking, so reading an empty one returns at once.
 */
#include "platform/shell/changenotify.h"

#include "platform/shell/pathbytes.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace shell {

ChangeNotifier::ChangeNotifier(unsigned filter) : m_filter(filter)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

ChangeNotifier::~ChangeNotifier()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ChangeNotifier::Add(const QString& folder)
{
    if (m_fd < 0)
        return false;
    // The two SELF events are asked for whatever the filter, so that the loss of the folder itself
    // is noticed; IN_ONLYDIR makes the call fail for a plain file.
    std::uint32_t mask = IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF;
    if (m_filter & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME))
        mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
    if (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES)
        mask |= IN_ATTRIB;
    if (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE))
        mask |= IN_MODIFY | IN_CLOSE_WRITE;
    if (::inotify_add_watch(m_fd, PathToBytes(folder).constData(), mask) < 0)
        return false;
    ++m_count;
    return true;
}

void ChangeNotifier::Clear()
{
    // Closing the instance drops every watch at once.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_count = 0;
}

int ChangeNotifier::Drain()
{
    if (m_fd < 0)
        return -1;
    bool matched = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The queue is empty: the normal end of the loop.
            if (errno == EAGAIN)
                break;
            return -1;
        }
        if (n == 0)
            break;
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            const bool dir = e->mask & IN_ISDIR;
            const bool name = e->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
            if (e->mask & IN_Q_OVERFLOW)
                matched = true;  // changes were lost: whatever was asked for may be among them
            // With filter 0x1 a new file counts and a new subfolder does not; with 0x2 it is the
            // other way round.
            if (name && ((dir && (m_filter & FILE_NOTIFY_CHANGE_DIR_NAME))
                         || (!dir && (m_filter & FILE_NOTIFY_CHANGE_FILE_NAME))))
                matched = true;
            if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF))
                matched = true;
            if ((e->mask & IN_ATTRIB) && (m_filter & FILE_NOTIFY_CHANGE_ATTRIBUTES))
                matched = true;
            if ((e->mask & (IN_MODIFY | IN_CLOSE_WRITE))
                && (m_filter & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)))
                matched = true;
            // len is the size of the padded name behind the fixed part, 0 when there is none, so
            // records differ in length.
            p += sizeof(inotify_event) + e->len;
        }
    }
    return matched ? 1 : 0;
}

WaitEvents::WaitEvents()
{
    m_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

WaitEvents::~WaitEvents()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WaitEvents::Set(int event)
{
    // The bit is set before the wake-up is written, or the waiting thread could wake and find no
    // bit.
    m_bits.fetch_or(1u << event);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
}

bool WaitEvents::Take(int event)
{
    return m_bits.fetch_and(~(1u << event)) & (1u << event);
}

bool WaitEvents::IsSet(int event) const
{
    return m_bits.load() & (1u << event);
}

void WaitEvents::Settle()
{
    std::uint64_t value = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &value, sizeof value);
}

WaitResult WaitForChange(WaitEvents& events, ChangeNotifier* notifier, int timeoutMs)
{
    pollfd fds[2] = {{events.Fd(), POLLIN, 0}, {notifier ? notifier->Fd() : -1, POLLIN, 0}};
    const nfds_t count = notifier && notifier->IsValid() ? 2 : 1;
    for (;;) {
        const int r = ::poll(fds, count, timeoutMs);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Failed;
        }
        if (r == 0)
            return WaitResult::Timeout;
        // Events go first; a change that came at the same time stays in the inotify queue and ends
        // the next call at once.
        if (fds[0].revents & POLLIN) {
            // Settled before the caller looks at the bits: a Set that comes later writes again and
            // wakes the next wait.
            events.Settle();
            return WaitResult::Event;
        }
        if (count == 2 && (fds[1].revents & (POLLERR | POLLNVAL)))
            return WaitResult::Failed;
        return WaitResult::Change;
    }
}

} // namespace shell
