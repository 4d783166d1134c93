#pragma once

#include <curl/curl.h>

// libcurl, opened at the first transfer instead of at program start: it brings some twenty
// libraries whose symbol lookups were a fifth of the editor's start-up. Null when the system has
// no libcurl; a transfer then fails like an unreachable server. Safe from any thread.
struct EdCurlApi
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

const EdCurlApi* EdCurl();
