@echo off
rem x64_install of the sample driver
exit /b 0
