@echo off
rem Uninstalls the serial touch driver (x86) of the sample product. The sample has no
rem real driver: it only notes its run in driver-runs.log in the install folder,
rem one line per run, so an installation can be checked afterwards.
echo %~n0>>"%~dp0..\driver-runs.log"
exit /b 0
