// The systems of the layered board logic work on one board and report every change they make as a message into the
// game's funnel, which the visual layer plays over the following frames. A system keeps no state of its own beyond
// the systems it was given: everything a game knows lives in its `GameState`, reached through one shared context.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "gameplay/logic/layered/systems/telemetry.h"
#include "shared/services/logger.h"

namespace Kestrel::Layered {

class BoardFacade;
struct GameState;

// A switch that meets a value it does not list: a programming error.
template <class Enum>
[[noreturn]] void ThrowUnhandled(Enum value) {
  throw std::logic_error(fmt::format("Unhandled {} value: {}", typeid(Enum).name(), static_cast<int>(value)));
}

// The queue between the logic and the visual layer, first in, first out.
class MessageFunnel {
 public:
  class Drain;

  void Enqueue(Messages::Message message) { queue_.push_back(std::move(message)); }
  // Removes and yields the first message each time it is advanced, those queued meanwhile too; walked to its end it
  // leaves the queue empty. It cannot be restarted.
  Drain Flush();
  const std::deque<Messages::Message>& Enumerate() const { return queue_; }
  void Clear() { queue_.clear(); }

 private:
  std::deque<Messages::Message> queue_;
};

class MessageFunnel::Drain {
 public:
  struct End {};
  class Iterator {
   public:
    using value_type = Messages::Message;
    using difference_type = std::ptrdiff_t;

    explicit Iterator(std::deque<Messages::Message>* queue) : queue_(queue) { ++*this; }
    Messages::Message& operator*() const { return *current_; }
    Iterator& operator++() {
      current_.reset();
      if (!queue_->empty()) {
        current_ = std::move(queue_->front());
        queue_->pop_front();
      }
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(End) const { return !current_; }

   private:
    std::deque<Messages::Message>* queue_;
    mutable std::optional<Messages::Message> current_;
  };

  explicit Drain(std::deque<Messages::Message>& queue) : queue_(&queue) {}
  Iterator begin() const { return Iterator(queue_); }
  End end() const { return {}; }

 private:
  std::deque<Messages::Message>* queue_;
};

inline MessageFunnel::Drain MessageFunnel::Flush() { return Drain(queue_); }

// Shared by every system of one game.
struct GameplayContext {
  MessageFunnel& MessageFunnel;
  ArrayArena& MessageArena;  // For the arrays that messages carry.
  Layered::BoardFacade& BoardFacade;
  Layered::GameState& GameState;
  IGameplayTelemetryReceiver& Telemetry;  // Told of every tile collected.
  Random& FlightRandom;                   // What butterflies' landing spots are drawn from.
  bool VerboseLogging = false;
};

class BaseGameplaySystem {
 public:
  explicit BaseGameplaySystem(const GameplayContext& context) : context_(context) {}
  BaseGameplaySystem(const BaseGameplaySystem&) = delete;
  BaseGameplaySystem& operator=(const BaseGameplaySystem&) = delete;
  virtual ~BaseGameplaySystem() = default;

 protected:
  Layered::BoardFacade& BoardFacade() const { return context_.BoardFacade; }
  Layered::GameState& GameState() const { return context_.GameState; }
  ArrayArena& MessageArena() const { return context_.MessageArena; }
  IGameplayTelemetryReceiver& Telemetry() const { return context_.Telemetry; }
  Random& FlightRandom() const { return context_.FlightRandom; }

  void Send(Messages::Message message) const { context_.MessageFunnel.Enqueue(std::move(message)); }
  static void Log(std::string_view text) { ZentrioLogger::Log(text, LogContext::Gameplay, LogContext::LogicLayer); }
  static void LogError(std::string_view text) {
    ZentrioLogger::LogError(text, LogContext::Gameplay, LogContext::LogicLayer);
  }
  void LogVerbose(std::string_view text) const {
    if (context_.VerboseLogging) Log(text);
  }

 private:
  GameplayContext context_;
};

// A dropped figure: which, where its top-left cell lands, and its colour.
struct PlaceFigureInput {
  Layered::FigureId FigureId;
  CellPosition TargetCellPosition;
  ShapeColor PlacedFigureColor = ShapeColor::None;
};

// One request to the simulation of a move.
struct SimulationInput {
  std::optional<PlaceFigureInput> PlaceFigure;  // Only for the step that follows a placement.
  // One entry per tile the placed figure created, so a cell may come twice; empty otherwise.
  std::span<const CellPosition> CellPlacements;
  ShapeColor ClearColor = ShapeColor::None;              // The figure's, or a random one after a power-up.
  std::optional<Layered::SequenceTag> FinalSequenceTag;  // Put on the move's last EndSequence.

  bool IsNonEmpty() const { return !CellPlacements.empty(); }
};

}  // namespace Kestrel::Layered
