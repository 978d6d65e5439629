// A routine that looks at every routed reach-day and reservoir-day when the
// route or reservoir command has finished (the day values of
// state/routing_day.hpp are then complete). None is set in the program; the
// tests set one to check the balances of whole runs.
#pragma once

namespace molv {

using RoutedDayObserver = void (*)();
extern RoutedDayObserver reach_day_observer;
extern RoutedDayObserver reservoir_day_observer;

}  // namespace molv
