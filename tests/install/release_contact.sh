#!/bin/sh
# Sourced by the package tests. release_contact NAME: the release's Maintainer, Homepage or Bugs,
# as cmake/contact.cmake sets it for every package and text (the sourcing script sets `here`, its
# own folder).
release_contact() { cmake -P "${here:?}/../../cmake/contact.cmake" | sed -n "s/^$1: //p"; }
