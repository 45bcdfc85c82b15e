// GStreamer first: its headers use names that Qt's keywords would replace.
#include <gst/gst.h>

#include "plugins/media/GstMicRecording.h"

#include "plugins/media/LevelProbe.h"
#include "plugins/media/MediaFramework.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>

namespace rodad {

namespace {

constexpr int kRate = 44100;
constexpr int kPollMilliseconds = 20;
// No new samples for this long while recording: the input is gone. Generous, because a
// starved machine can hold the audio thread back for seconds without anything being wrong.
constexpr int kStallMilliseconds = 5000;
// The first samples may come later still on a busy machine.
constexpr int kFirstSamplesMilliseconds = 10000;
// A file not closed this long after the last sample is stuck.
constexpr int kFinishGraceMilliseconds = 10000;

// Qt's own recorder drops the channel count, so the pipeline is ours: the input converted
// by the audio server to one channel at 44.1 kHz, encoded and written; the meter and the
// four-second cut sit on the samples between the two.
class GstMicRecording final : public MicRecording {
public:
    explicit GstMicRecording(QByteArray deviceId) : m_deviceId(std::move(deviceId))
    {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
    }

    ~GstMicRecording() override
    {
        m_poll.stop();
        // Joins the streaming thread, so the probe never runs on a recording that is gone.
        if (m_pipeline) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            gst_object_unref(m_pipeline);
        }
    }

    bool build(const QString& path)
    {
        m_pipeline = gst_pipeline_new(nullptr);
        if (!m_pipeline)
            return false;
        gst_object_ref_sink(m_pipeline);
        GstElement* source = add("pulsesrc");
        GstElement* shape = add("capsfilter");
        GstElement* encoder = add("voaacenc");
        GstElement* muxer = add("mp4mux");
        GstElement* sink = add("filesink");
        if (!source || !shape || !encoder || !muxer || !sink)
            return false;
        if (!m_deviceId.isEmpty())
            g_object_set(source, "device", m_deviceId.constData(), nullptr);
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING,
                                            "interleaved", "rate", G_TYPE_INT, kRate, "channels", G_TYPE_INT, 1,
                                            nullptr);
        g_object_set(shape, "caps", caps, nullptr);
        gst_caps_unref(caps);
        g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
        if (!gst_element_link_many(source, shape, encoder, muxer, sink, nullptr))
            return false;
        GstPad* pad = gst_element_get_static_pad(shape, "src");
        if (!pad)
            return false;
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &GstMicRecording::onSamples, this, nullptr);
        gst_object_unref(pad);
        return true;
    }

    bool start(int milliseconds) override
    {
        m_wanted = qint64(kRate) * milliseconds / 1000;
        if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            return false;
        }
        m_started = true;
        m_sinceSamples.start();
        m_poll.start(kPollMilliseconds);
        return true;
    }

    bool isRecording() const override { return m_started && !m_finished; }

    double averagePower() override { return m_probe.averagePower(); }

    void stop() override
    {
        m_poll.stop();
        if (m_pipeline)
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (m_started)
            m_finished = true;
    }

private:
    GstElement* add(const char* factory)
    {
        GstElement* element = gst_element_factory_make(factory, nullptr);
        if (element && !gst_bin_add(GST_BIN(m_pipeline), element))
            return nullptr;
        return element;
    }

    // On the streaming thread: meter the samples and cut the stream at the wanted length.
    static GstPadProbeReturn onSamples(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* self = static_cast<GstMicRecording*>(data);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const qint64 room = self->m_wanted - self->m_probe.samples();
        if (room <= 0)
            return GST_PAD_PROBE_DROP;
        GstMapInfo map;
        if (!gst_buffer_map(buffer, &map, GST_MAP_READ))
            return GST_PAD_PROBE_OK;
        const auto available = static_cast<qint64>(map.size / sizeof(qint16));
        const qint64 taken = std::min(available, room);
        self->m_probe.add(std::span(reinterpret_cast<const qint16*>(map.data), static_cast<size_t>(taken)));
        gst_buffer_unmap(buffer, &map);
        if (taken < available) {
            buffer = gst_buffer_make_writable(buffer);
            gst_buffer_resize(buffer, 0, static_cast<gssize>(taken * qint64(sizeof(qint16))));
            GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(static_cast<guint64>(taken), GST_SECOND, kRate);
            GST_PAD_PROBE_INFO_DATA(info) = buffer;
        }
        return GST_PAD_PROBE_OK;
    }

    bool inputPresent() const
    {
        if (m_deviceId.isEmpty())
            return !QMediaDevices::audioInputs().isEmpty();
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        return std::any_of(inputs.begin(), inputs.end(),
                           [this](const QAudioDevice& input) { return input.id() == m_deviceId; });
    }

    void poll()
    {
        if (m_finished)
            return;
        readBus();
        if (m_finished)
            return;
        // The audio server moves the stream of an input that goes away to another one, so
        // the samples keep coming: the input's absence from the list is the sign.
        if (!m_endSent && !inputPresent()) {
            failOnce();
            return;
        }
        const qint64 samples = m_probe.samples();
        if (samples != m_seen) {
            m_seen = samples;
            m_sinceSamples.restart();
        }
        if (m_endSent) {
            if (m_sinceEnd.elapsed() > kFinishGraceMilliseconds)
                failOnce();
            return;
        }
        if (samples >= m_wanted) {
            // The source stops and the end of stream closes the file behind the last sample.
            m_endSent = true;
            m_sinceEnd.start();
            gst_element_send_event(m_pipeline, gst_event_new_eos());
            return;
        }
        if (m_sinceSamples.elapsed() > (samples == 0 ? kFirstSamplesMilliseconds : kStallMilliseconds))
            failOnce();
    }

    void readBus()
    {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        const auto wanted = static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS);
        while (GstMessage* message = gst_bus_pop_filtered(bus, wanted)) {
            const bool error = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
            gst_message_unref(message);
            if (error)
                failOnce();
            else
                finish();
            if (m_finished)
                break;
        }
        gst_object_unref(bus);
    }

    void finish()
    {
        // Only our own end of stream may end a recording, and only after the full length.
        if (!m_endSent || m_probe.samples() < m_wanted) {
            failOnce();
            return;
        }
        m_poll.stop();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        m_finished = true;
    }

    void failOnce()
    {
        if (m_failed)
            return;
        m_failed = true;
        m_finished = true;
        m_poll.stop();
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (m_started && onFailure)
            onFailure();
    }

    QByteArray m_deviceId;
    GstElement* m_pipeline = nullptr;
    LevelProbe m_probe;
    QTimer m_poll;
    QElapsedTimer m_sinceSamples;
    QElapsedTimer m_sinceEnd;
    qint64 m_wanted = 0;
    qint64 m_seen = 0;
    bool m_started = false;
    bool m_endSent = false;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<MicRecording> makeGstMicRecording(const QByteArray& deviceId, const QString& path)
{
    // Never waits for the set-up: the caller asks once it is ready.
    if (!mediaFrameworkReady())
        return nullptr;
    auto recording = std::make_unique<GstMicRecording>(deviceId);
    if (!recording->build(path))
        return nullptr;
    return recording;
}

} // namespace rodad
