#pragma once
// A fresh process of the engine test program that builds the engine's objects in their order and
// writes, at each step of the tear-down at exit, which object goes next and what still exists.
// TestMain runs it (instead of the tests) when this variable names the trace file.
constexpr const char* kEngineObjectsTraceVariable = "QD_ENGINE_OBJECTS_TRACE";

int runEngineObjectsProbe(const char* tracePath);
