@echo off
rem Installs the HID touch driver (x64) of the sample product. The sample has no
rem real driver: it only notes its run in driver-runs.log in the install folder,
rem one line per run, so an installation can be checked afterwards.
echo %~n0>>"%~dp0..\driver-runs.log"
exit /b 0
