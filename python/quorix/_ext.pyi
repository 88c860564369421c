"""Compiled helpers of the quorix package (not a public interface)."""
