-- The demo's start script: run once at the loading step.
print("start.lua: the demo data is loaded")
