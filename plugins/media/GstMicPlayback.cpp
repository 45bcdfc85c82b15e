// GStreamer first: its headers use names that Qt's keywords would replace.
#include <gst/gst.h>

#include "plugins/media/GstMicPlayback.h"

#include "plugins/media/MediaFramework.h"

#include <QFile>
#include <QTimer>

namespace rodad {

namespace {

constexpr int kPollMilliseconds = 20;
// A player that has not read the file's duration by then cannot play it (a busy machine
// can take seconds to open even a small file).
constexpr int kLoadGraceMilliseconds = 15000;

// playbin on the file: the output is the desktop's default, as for every other sound.
// The pipeline is ours alone: one reference, taken at creation and dropped in the destructor.
class GstMicPlayback final : public MicPlayback {
public:
    explicit GstMicPlayback(GstElement* pipeline) : m_pipeline(pipeline)
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_load.setSingleShot(true);
        QObject::connect(&m_load, &QTimer::timeout, &m_load, [this] { failOnce(); });
    }

    ~GstMicPlayback() override
    {
        m_poll.stop();
        m_load.stop();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }

    void play() override
    {
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            failOnce();
            return;
        }
        m_poll.start(kPollMilliseconds);
        if (!m_durationKnown)
            m_load.start(kLoadGraceMilliseconds);
    }

    void stop() override
    {
        m_poll.stop();
        m_load.stop();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
    }

private:
    void poll()
    {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        bool failed = false;
        bool ended = false;
        const auto wanted = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
        while (GstMessage* message = gst_bus_pop_filtered(bus, wanted)) {
            failed = failed || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            ended = ended || GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
            gst_message_unref(message);
        }
        gst_object_unref(bus);
        if (failed) {
            failOnce();
            return;
        }
        if (!m_durationKnown) {
            gint64 duration = 0;
            if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) && duration > 0) {
                m_durationKnown = true;
                m_load.stop();
                if (onDuration)
                    onDuration(duration / GST_MSECOND);
            }
        }
        // The end is the listener's to time from the duration; the pipeline can rest.
        if (ended) {
            m_poll.stop();
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
        }
    }

    void failOnce()
    {
        if (m_failed)
            return;
        m_failed = true;
        stop();
        if (onFailure)
            onFailure();
    }

    GstElement* m_pipeline;
    QTimer m_poll;
    QTimer m_load;
    bool m_durationKnown = false;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<MicPlayback> makeGstMicPlayback(const QString& path)
{
    if (!mediaFrameworkReady())
        return nullptr;
    GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
    if (!pipeline)
        return nullptr;
    gst_object_ref_sink(pipeline);
    gchar* uri = gst_filename_to_uri(QFile::encodeName(path).constData(), nullptr);
    if (!uri) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    g_object_set(pipeline, "uri", uri, nullptr);
    g_free(uri);
    return std::make_unique<GstMicPlayback>(pipeline);
}

} // namespace rodad
