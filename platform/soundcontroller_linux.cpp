#include "platform/soundcontroller.h"

#include "app/logcategories.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/volume.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using Clock = std::chrono::steady_clock;

// How long connecting, and then each request, may take.
constexpr std::chrono::milliseconds ConnectTimeout(1000);
constexpr std::chrono::milliseconds RequestTimeout(1000);

const char *const DefaultSink = "@DEFAULT_SINK@";
const char *const ClientName = "Velmorant";

// What the server reports of the default sink.
struct SinkState
{
    bool found = false;
    pa_cvolume volume{};
    bool muted = false;
};

void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    if (eol != 0 || !info)
        return;
    auto *sink = static_cast<SinkState *>(userdata);
    sink->found = true;
    sink->volume = info->volume;
    sink->muted = info->mute != 0;
}

void onSuccess(pa_context *, int success, void *userdata)
{
    *static_cast<bool *>(userdata) = success != 0;
}

// One connection to the sound server with a main loop of its own, which is
// run here, on the calling thread, until a step completes or its time is up.
struct PulseConnection
{
    PulseConnection()
        : loop(pa_mainloop_new())
        , context(loop ? pa_context_new(pa_mainloop_get_api(loop), ClientName) : nullptr)
    {
    }

    ~PulseConnection()
    {
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop)
            pa_mainloop_free(loop);
    }

    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    bool isCreated() const { return context != nullptr; }

    // Connects without starting a server; false when none answers in time.
    bool connect()
    {
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        const Clock::time_point deadline = Clock::now() + ConnectTimeout;
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                return true;
            if (!PA_CONTEXT_IS_GOOD(state) || !iterate(deadline))
                return false;
        }
    }

    bool readSink(SinkState *sink)
    {
        return finish(pa_context_get_sink_info_by_name(context, DefaultSink, onSinkInfo, sink)) && sink->found;
    }

    bool setSinkVolume(const pa_cvolume &volume)
    {
        bool success = false;
        return finish(pa_context_set_sink_volume_by_name(context, DefaultSink, &volume, onSuccess, &success))
            && success;
    }

    bool setSinkMute(bool muted)
    {
        bool success = false;
        return finish(pa_context_set_sink_mute_by_name(context, DefaultSink, muted ? 1 : 0, onSuccess, &success))
            && success;
    }

    const char *errorString() const { return pa_strerror(pa_context_errno(context)); }

    // One pass of the main loop, waiting at most until the deadline.
    bool iterate(Clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        return pa_mainloop_prepare(loop, int(left.count())) >= 0 && pa_mainloop_poll(loop) >= 0
            && pa_mainloop_dispatch(loop) >= 0;
    }

    // Runs the loop until the request is answered; a request that is not
    // answered in time is cancelled, so its callback never runs later.
    bool finish(pa_operation *operation)
    {
        if (!operation)
            return false;
        const Clock::time_point deadline = Clock::now() + RequestTimeout;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING
               && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && iterate(deadline)) {
        }
        const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
        if (!done)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        return done;
    }

    pa_mainloop *loop;
    pa_context *context;
};

// Connects and reads the default sink, quietly.
bool reachSink(PulseConnection &connection, SinkState *sink)
{
    const bool reached = connection.isCreated() && connection.connect() && connection.readSink(sink)
        && pa_cvolume_valid(&sink->volume);
    if (!reached)
        qCDebug(lcPlatform) << "sound output not reached:"
                            << (connection.isCreated() ? connection.errorString() : "no client");
    return reached;
}

// The server's volume step at or just above the level, so that the level
// reads back as at least what was set.
pa_volume_t rawVolume(double level)
{
    if (!(level > 0.0))
        return PA_VOLUME_MUTED;
    return pa_volume_t(std::ceil(std::min(level, 1.0) * PA_VOLUME_NORM));
}

bool reportFailure(const PulseConnection &connection, const char *what)
{
    qCDebug(lcPlatform) << what << "failed:" << connection.errorString();
    return false;
}

// Opens a connection for one request, reads the default sink and runs the
// request on it; false when the output cannot be reached.
template <typename Request>
bool onDefaultSink(bool available, Request request)
{
    if (!available)
        return false;
    PulseConnection connection;
    SinkState sink;
    if (!reachSink(connection, &sink))
        return false;
    return request(connection, sink);
}

} // namespace

SoundController::SoundController(QObject *parent)
    : QObject(parent)
{
    PulseConnection connection;
    SinkState sink;
    if (!connection.isCreated()) {
        qCWarning(lcPlatform, "Failed to initialize COM");
        qCDebug(lcPlatform) << "cannot create a sound server client";
    } else if (!connection.connect()) {
        qCWarning(lcPlatform, "Failed to create the device enumerator");
        qCDebug(lcPlatform) << "cannot connect to the sound server:" << connection.errorString();
    } else if (!connection.readSink(&sink)) {
        qCWarning(lcPlatform, "Failed to get the default audio endpoint");
        qCDebug(lcPlatform) << "the sound server has no default output:" << connection.errorString();
    } else if (!pa_cvolume_valid(&sink.volume)) {
        qCWarning(lcPlatform, "Failed to activate the endpoint volume interface");
        qCDebug(lcPlatform) << "the default output reports no volume";
    } else {
        m_available = true;
    }
}

SoundController::~SoundController() = default;

bool SoundController::volumeLevel(double *level) const
{
    return onDefaultSink(m_available, [level](PulseConnection &, const SinkState &sink) {
        *level = double(pa_cvolume_max(&sink.volume)) / PA_VOLUME_NORM;
        return true;
    });
}

bool SoundController::setVolumeLevel(double level)
{
    return onDefaultSink(m_available, [level](PulseConnection &connection, const SinkState &sink) {
        pa_cvolume volume = sink.volume;
        pa_cvolume_scale(&volume, rawVolume(level));
        return connection.setSinkVolume(volume) || reportFailure(connection, "setting the volume");
    });
}

bool SoundController::isMuted(bool *muted) const
{
    return onDefaultSink(m_available, [muted](PulseConnection &, const SinkState &sink) {
        *muted = sink.muted;
        return true;
    });
}

bool SoundController::setMuted(bool muted)
{
    return onDefaultSink(m_available, [muted](PulseConnection &connection, const SinkState &) {
        return connection.setSinkMute(muted) || reportFailure(connection, "muting");
    });
}

int SoundController::readVolume() const
{
    double level = 0.0;
    if (!volumeLevel(&level))
        return 0;
    return std::min(int(100.0 * level + 1.0), 100);
}

bool SoundController::writeVolume(int value)
{
    if (value == Unmute)
        return setMuted(false);
    if (value == Mute)
        return setMuted(true);
    return setVolumeLevel(std::clamp(value, 0, 100) / 100.0);
}
