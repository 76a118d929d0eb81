#pragma once
// Lap-overlay chart: the laps of each session laid over each other from
// their start lines.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/channelchartwindow.h"

class Tfwykresmdilapy : public ChannelChartWindow {
    Q_OBJECT
public:
    explicit Tfwykresmdilapy(AnalysisSession& session, QWidget* parent = nullptr);
    ~Tfwykresmdilapy() override;
    void LoadChart() override;
    // Series of the lap shown when check is 1, hidden otherwise.
    void SetLapVisible(int sessionId, int lap, int check);
    // Series of the lap drawn with HighlightPenWidth, the others with 1.
    void HighlightLap(int sessionId, int lap);

protected:
    void ReadOut(const QPoint& pos) override;
    void CurrentRowChanged(int sessionId, int lap) override;
    void LapShown(int sessionId, int lap, int check) override;

private:
    // The series of one session's laps, tagged on from firstTag (a tag per
    // lap); gives the tag for the next session's first lap.
    int BuildSessionSeries(int sessionId, int firstTag);
    // Whether series i draws this lap of this session.
    bool DrawsLap(int i, int sessionId, int lap) const;
    // One key for a session's lap.
    static int64_t LapOf(int sessionId, int lap);

    std::vector<std::pair<int, int>> seriesLaps_;  // (session, lap) of every series, in chart order
    std::unordered_map<int64_t, std::vector<int>> seriesOfLap_;  // LapOf: the lap's series
};

// The open window; null when none is open.
extern Tfwykresmdilapy* fwykresmdilapy;

void ShowLapsChart(AnalysisSession& session);
