#pragma once
// What a chart drawing engine tells the window that hosts it. The engines know this interface only,
// never the windows: a repaint is wanted (asked on the UI thread), the blinking price marker went
// out (from a timer thread), a reply waits to be taken in (from the network thread). A host may lend
// its lifetime token to the engine's requests, so that no reply reaches a host already gone.
class CLifetimeToken;

class IChartHost {
 public:
  virtual void RepaintWanted() = 0;
  virtual void MarkerMoved() {}
  virtual void DataArrived() {}
  virtual const CLifetimeToken* LifetimeToken() const { return nullptr; }

 protected:
  ~IChartHost() = default;
};
