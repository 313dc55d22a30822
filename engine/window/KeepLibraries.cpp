#include "engine/window/KeepLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#define CRETAVALE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRETAVALE_LEAK_CHECKED 1
#endif
#endif

#ifdef CRETAVALE_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::window
{

void KeepLoadedLibrariesForTheLeakCheck()
{
#ifdef CRETAVALE_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*)
        {
            // Opening an already loaded library again with NODELETE pins it; the extra reference is never closed.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

bool LeakCheckedBuild()
{
#ifdef CRETAVALE_LEAK_CHECKED
    return true;
#else
    return false;
#endif
}

} // namespace engine::window
