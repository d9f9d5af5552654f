#pragma once

// File permissions that hold for the test, also when it runs as root: while a
// ScopedFilePermissions lives, the calling thread's effective capabilities
// lose the overrides of file permissions (read, write, search, owner), so
// that a file without read permission cannot be read and a folder without
// write permission takes no new file. The permitted set is kept, and the
// capabilities come back when the object goes.

#include <initializer_list>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class ScopedFilePermissions {
public:
    ScopedFilePermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~ScopedFilePermissions()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    ScopedFilePermissions(const ScopedFilePermissions&) = delete;
    ScopedFilePermissions& operator=(const ScopedFilePermissions&) = delete;

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_active = false;
};
