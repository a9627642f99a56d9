@echo off
rem x64_uninstall of the sample driver
exit /b 0
