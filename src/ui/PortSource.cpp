#include "ui/LiveSource.h"

#include <memory>
#include <string>

#include "sources/SerialPort.h"
#include "sources/SourceDevice.h"

namespace farlo {

namespace {

// The serial reader behind the frame's one source interface: the system
// port, or a recording replayed through the same reader thread.
class CPortSource final : public CLiveSource {
 public:
  CPortSource(std::string source, const LiveSourceLinks& links) : m_text(std::move(source)), m_links(links) {}
  ~CPortSource() override { Stop(); }

  bool Open(std::string& error) override {
    Stop();
    m_source = OpenSource(m_text, m_links.storedPortName, m_links.replayHooks);
    m_description = m_source.description;
    if (!m_source.device) {
      error = m_source.error;
      return false;
    }
    m_port = std::make_unique<CSerialPort>(std::move(m_source.device), SerialPortLinks{m_links.decoder, m_links.tuner});
    m_port->TunerWordParser().SetRecording(m_links.recordTunerWords);
    if (!m_port->OpenAndStart(m_source.portName)) {
      m_port.reset();
      error = m_source.replay ? std::string("the recording cannot be read") : PortOpenFailure(m_source.portName);
      return false;
    }
    return true;
  }
  void Stop() override {
    if (m_port) {
      m_port->Stop();
      m_port.reset();
    }
    m_source.input.reset();
  }
  bool KnowsFrequency() const override { return m_source.knowsFrequency; }
  CBlockSync* QualityHistory() override { return m_port ? &m_port->BlockSync() : nullptr; }
  // A port that went away (a pulled USB adapter) ends its reader; a replay
  // ends through the capture's own end instead.
  std::string ReaderFailure() const override {
    return m_port && !m_source.replay && m_port->ReaderFailed() ? std::string("the device went away") : std::string();
  }
  CSerialPort* SerialPort() override { return m_port.get(); }

 private:
  std::string m_text;
  LiveSourceLinks m_links;
  SourceDevice m_source;  // the replayed input outlives the port
  std::unique_ptr<CSerialPort> m_port;
};

}  // namespace

std::unique_ptr<CLiveSource> CreateSource(const std::string& source, const LiveSourceLinks& links, std::string& error) {
  if (IsLiveSource(source)) return CreateLiveSource(source, links, error);
  return std::make_unique<CPortSource>(source, links);
}

}  // namespace farlo
