#pragma once
// The serial port as the reader needs it: a small platform interface with
// one implementation per system (PosixSerialDevice, Win32SerialDevice) and a
// stand-in that replays a port capture (CaptureReplay.h).
//
// The port is only listened to. Two kinds of event wake the reader: a
// change of the DSR line (the RDS bit clock; RING carries the data bit) and
// received characters (the tuner words).
//
// Threads: WaitEvent, ModemStatus, ReadWaiting and PurgeInput run on the
// serial reader thread. EventMask, SetEventMask and Stop may be called on
// any other thread while WaitEvent blocks. Open and Close run while no
// reader thread uses the device.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace farlo {

// Event bits, with the values of the Windows EV_ flags.
namespace serialevent {
inline constexpr std::uint32_t kRxChar = 0x0001;  // a character was received
inline constexpr std::uint32_t kDsr = 0x0010;     // the DSR line changed
}  // namespace serialevent

struct SerialWait {
  bool ok = false;           // false: stopped, or the port failed (an adapter pulled out)
  std::uint32_t events = 0;  // serialevent bits; 0 when the wait ended for a mask change
};

struct SerialRead {
  bool ok = false;
  std::size_t count = 0;  // bytes placed in the buffer
};

class ISerialDevice {
 public:
  virtual ~ISerialDevice() = default;

  // Opens the named port for listening: 9600 baud, 8 data bits, no parity,
  // one stop bit, DTR and RTS inactive, nothing waiting in the input queue.
  // False when the port does not exist, is in use or cannot be set up.
  virtual bool Open(const std::string& portName) = 0;
  // Closes the port. Every wait must have ended (Stop) first.
  virtual void Close() = 0;

  // The events that end WaitEvent (serialevent bits).
  virtual std::uint32_t EventMask() const = 0;
  // Changes them; a pending WaitEvent returns with no events.
  virtual bool SetEventMask(std::uint32_t mask) = 0;
  // Blocks until an event in the mask occurs, the mask changes, Stop is
  // called or the port fails. Never busy-waits.
  virtual SerialWait WaitEvent() = 0;
  // The modem-status word (kModemDsrOn, kModemRingOn, ...) at the DSR
  // change just reported, or as the lines stand now.
  virtual bool ModemStatus(std::uint32_t& status) = 0;
  // Reads at most `maxBytes` of the bytes already received; never waits.
  // A count of 0 means nothing was waiting.
  virtual SerialRead ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) = 0;
  // Discards everything still in the input queue.
  virtual bool PurgeInput() = 0;
  // Ends a pending WaitEvent promptly; every later wait returns at once
  // with ok false. Safe to call more than once and from any thread.
  virtual void Stop() = 0;

  // --- Receivers that are talked to (the XDR protocol) ---------------------
  // The speed the next Open sets, instead of 9600 baud. False for a speed
  // the device cannot set.
  virtual bool SetSpeed(int /*baud*/) { return false; }
  // Sends bytes to the device, waiting at most about a second for room.
  // Any thread, while the port is open. False when not all were sent.
  virtual bool Write(const std::uint8_t* /*bytes*/, std::size_t /*count*/) { return false; }
};

// The device of the system Farlo is built for.
std::unique_ptr<ISerialDevice> CreateSystemSerialDevice();

}  // namespace farlo
