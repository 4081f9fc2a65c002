/*
 * Holds one QTimer per RdsTimerId, all created by the constructor as its children; each timeout
 * runs the handler stored for that id, if one is set. TimerOf maps an id to its timer and returns
 * null for id 0 and out-of-range ids, so SetHandler, Start, StopTimer and IsActive quietly ignore
 * those.
 */
#include "ui/TimerService.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace farlo {

CTimerService::CTimerService(QObject* parent) : QObject(parent) {
  for (int id = 0; id < kTimers; ++id) {
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] {
      if (m_handlers[static_cast<std::size_t>(id)]) m_handlers[static_cast<std::size_t>(id)]();
    });
    m_timers[static_cast<std::size_t>(id)] = timer;
  }
}

QTimer* CTimerService::TimerOf(RdsTimerId id) const {
  const int index = static_cast<int>(id);
  return index > 0 && index < kTimers ? m_timers[static_cast<std::size_t>(index)] : nullptr;
}

void CTimerService::SetHandler(RdsTimerId id, std::function<void()> handler) {
  if (TimerOf(id) != nullptr) m_handlers[static_cast<std::size_t>(id)] = std::move(handler);
}

void CTimerService::Start(RdsTimerId id, std::uint32_t milliseconds, bool singleShot) {
  QTimer* timer = TimerOf(id);
  if (timer == nullptr) return;
  timer->setSingleShot(singleShot);
  // QTimer takes an int, so the interval is capped at the largest int; start restarts a timer that
  // is already running.
  timer->start(static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
}

void CTimerService::StopTimer(RdsTimerId id) {
  if (QTimer* timer = TimerOf(id)) timer->stop();
}

bool CTimerService::IsActive(RdsTimerId id) const {
  const QTimer* timer = TimerOf(id);
  return timer != nullptr && timer->isActive();
}

}  // namespace farlo
