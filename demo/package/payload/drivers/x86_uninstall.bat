@echo off
rem x86_uninstall of the sample driver
exit /b 0
