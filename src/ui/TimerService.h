#pragma once
// The main view's window timers on QTimer: 1 validity-off, 2 quality and
// 4 the frequency lookup. The decoder arms 1 and 2 through IRdsTimers; each
// timer calls the handler registered for it on the user-interface thread.

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

#include "rds/RdsInterfaces.h"

class QTimer;

namespace farlo {

namespace timerid {
inline constexpr int kValidityOff = 1;
inline constexpr int kQuality = 2;
inline constexpr int kFrequencyLookup = 4;
}  // namespace timerid

class CTimerService final : public QObject, public IRdsTimers {
  Q_OBJECT

 public:
  explicit CTimerService(QObject* parent = nullptr);

  void SetHandler(int id, std::function<void()> handler);
  // (Re)starts timer `id`; a one-shot timer fires once.
  void Start(int id, std::uint32_t milliseconds, bool singleShot = false);
  void StopTimer(int id);
  bool IsActive(int id) const;

  void Arm(RdsTimerId id, std::uint32_t milliseconds) override { Start(static_cast<int>(id), milliseconds); }
  void Stop(RdsTimerId id) override { StopTimer(static_cast<int>(id)); }

 private:
  static constexpr int kTimers = 5;
  QTimer* TimerOf(int id) const;

  std::array<QTimer*, kTimers> m_timers{};
  std::array<std::function<void()>, kTimers> m_handlers{};
};

}  // namespace farlo
