#pragma once
// Root reads and writes a file whatever its mode; with these two capabilities out
// of effect (on this thread, until the object goes) it is held to the mode like
// any user, so a test of a folder or file the program may not touch runs as root
// too. Programs the thread starts get them back.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class FileModesBindRoot {
public:
    FileModesBindRoot()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct bound[2] = {saved_[0], saved_[1]};
        bound[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, bound);
    }
    ~FileModesBindRoot() { syscall(SYS_capset, &header_, saved_); }
    FileModesBindRoot(const FileModesBindRoot&) = delete;
    FileModesBindRoot& operator=(const FileModesBindRoot&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

}  // namespace testsupport
