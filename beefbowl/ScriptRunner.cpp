/*
 * Runs a text script against the headless host, one line at a time. run reads the lines and stops
 * at the first bad one; runCommand splits a line into a command and its arguments, checks them and
 * calls the host. quit only sets a flag, which ended joins with the host's own end, so the loop
 * notices either before it reads on.
 */
#include "ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>
#include "HeadlessHost.h"

bool ScriptRunner::ended() const { return quit_ || host_.ended(); }

bool ScriptRunner::runCommand(const std::string& raw, std::ostream& out, std::string& error) {
    // A # cuts the line even inside a file name. Without one, find gives npos and the whole line
    // stays.
    std::string line = raw.substr(0, raw.find('#'));
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd)) return true;  // blank or comment
    // Reads numbers until one fails; the line passes only if that happened at its end, so "wait 2
    // ms" is refused. optional allows that many extra values: swipe takes 4 or 5.
    auto needNumbers = [&](int count, std::vector<double>& values, int optional = 0) {
        double v;
        while (in >> v) values.push_back(v);
        if (!in.eof()) return false;
        return int(values.size()) >= count && int(values.size()) <= count + optional;
    };
    std::vector<double> v;
    if (cmd == "wait") {
        if (!needNumbers(1, v) || v[0] < 0) return error = "wait takes SECONDS (>= 0)", false;
        host_.wait(v[0]);
    } else if (cmd == "frames") {
        if (!needNumbers(1, v) || v[0] < 0 || v[0] != std::floor(v[0])) return error = "frames takes a count N", false;
        host_.frames(static_cast<int>(v[0]));
    } else if (cmd == "tap") {
        if (!needNumbers(2, v)) return error = "tap takes X Y", false;
        // The tap is sent in either mode; strict_ only turns a miss into an error.
        if (!host_.tap({float(v[0]), float(v[1])}) && strict_) return error = "tap reached no listener", false;
    } else if (cmd == "swipe") {
        if (!needNumbers(4, v, 1)) return error = "swipe takes X1 Y1 X2 Y2 [SECONDS]", false;
        double seconds = v.size() == 5 ? v[4] : 0.25;
        if (seconds < 0) return error = "swipe SECONDS must be >= 0", false;
        if (!host_.swipe({float(v[0]), float(v[1])}, {float(v[2]), float(v[3])}, seconds) && strict_)
            return error = "swipe reached no listener", false;
    } else if (cmd == "key") {
        std::string what, extra;
        if (!(in >> what) || what != "back" || (in >> extra)) return error = "key takes: back", false;
        host_.keyBack();
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
        std::string extra;
        if (in >> extra) return error = cmd + " takes no arguments", false;
        if (cmd == "background") host_.background();
        else if (cmd == "foreground") host_.foreground();
        else quit_ = true;
    } else if (cmd == "dump" || cmd == "shot") {
        std::string file, extra;
        if (!(in >> file) || (in >> extra)) return error = cmd + " takes FILE", false;
        if (cmd == "dump") {
            if (file == "-") {
                // endl flushes, so a program reading the output gets each dump at once.
                out << host_.dump() << std::endl;
            } else {
                std::ofstream f(file);
                if (!(f << host_.dump() << '\n')) return error = "cannot write " + file, false;
            }
        } else if (!host_.shot(file, error)) {
            return false;
        }
    } else {
        return error = "unknown command '" + cmd + "'", false;
    }
    return true;
}

int ScriptRunner::run(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (!ended() && std::getline(in, line)) {
        // Blank and comment lines are counted too, so the reported number matches the script's own
        // lines.
        ++number;
        std::string error;
        if (!runCommand(line, out, error)) {
            err << "script line " << number << ": " << error << '\n';
            return 2;
        }
    }
    return 0;
}
