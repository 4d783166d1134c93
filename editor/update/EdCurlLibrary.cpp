/*
 * Loads libcurl at run time on first use and fills one table with its eight entry points. EdCurl
 * guards the load so it runs once, and every caller gets the same table or null.
 */
#include "EdCurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const EdCurlApi* Open()
{
    // The OpenSSL build first, then the GnuTLS one; both keep the same interface.
    void* library = nullptr;
    // The first name that loads wins, so the second library is tried only when the first is
    // absent.
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
            break;
    if (!library)
        return nullptr;
    static EdCurlApi api;
    const bool complete =
        Resolve(library, "curl_global_init", api.global_init) && Resolve(library, "curl_easy_init", api.easy_init) &&
        Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
        Resolve(library, "curl_easy_perform", api.easy_perform) &&
        Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
        Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
        Resolve(library, "curl_slist_append", api.slist_append) &&
        Resolve(library, "curl_slist_free_all", api.slist_free_all);
    // A missing symbol or a failed global init yields null, and no caller ever sees the table.
    if (!complete || api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    // Kept open for the program's life: libcurl's global state must not be unloaded.
    return &api;
}

} // namespace

const EdCurlApi* EdCurl()
{
    static std::once_flag once;
    static const EdCurlApi* api = nullptr;
    // call_once runs Open a single time even when the first calls are concurrent; a null result is
    // kept and never retried.
    std::call_once(once, [] { api = Open(); });
    return api;
}
