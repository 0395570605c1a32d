#pragma once
// The page's bench mode (?bench): the recorded shop frames of the native BM_ShopFramesFastVsPlain
// drawn by the web build, each timed, the medians and 99th percentiles handed to the page.
int runBenchPage();
