#include "Qjx1JackPeriod.h"

#ifdef QJX1_HAVE_JACK
#include <jack/jack.h>
#endif

std::int64_t Qjx1JackPeriodUs()
{
#ifdef QJX1_HAVE_JACK
    jack_status_t status{};
    // A client of its own for the question only; it never starts a server.
    jack_client_t* client = jack_client_open("qjx1-sim-period", JackNoStartServer, &status);
    if (!client)
        return 0;
    const std::int64_t frames = jack_get_buffer_size(client);
    const std::int64_t rate = jack_get_sample_rate(client);
    jack_client_close(client);
    return rate > 0 ? (frames * 1000000 + rate - 1) / rate : 0;
#else
    return 0;
#endif
}
