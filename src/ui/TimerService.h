#pragma once
// The main view's window timers (RdsTimerId) on QTimer. The decoder arms the
// validity-off and quality timers through IRdsTimers; each timer calls the
// handler registered for it on the user-interface thread.

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>

#include "rds/RdsInterfaces.h"

class QTimer;

namespace farlo {

class CTimerService final : public QObject, public IRdsTimers {
  Q_OBJECT

 public:
  explicit CTimerService(QObject* parent = nullptr);

  void SetHandler(RdsTimerId id, std::function<void()> handler);
  // (Re)starts timer `id`; a one-shot timer fires once.
  void Start(RdsTimerId id, std::uint32_t milliseconds, bool singleShot = false);
  void StopTimer(RdsTimerId id);
  bool IsActive(RdsTimerId id) const;

  void Arm(RdsTimerId id, std::uint32_t milliseconds) override { Start(id, milliseconds); }
  void Stop(RdsTimerId id) override { StopTimer(id); }

 private:
  static constexpr int kTimers = static_cast<int>(RdsTimerId::FrequencyLookup) + 1;
  QTimer* TimerOf(RdsTimerId id) const;

  std::array<QTimer*, kTimers> m_timers{};
  std::array<std::function<void()>, kTimers> m_handlers{};
};

}  // namespace farlo
