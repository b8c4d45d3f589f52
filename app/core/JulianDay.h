#pragma once
// Julian day of a calendar date and the Moon's age, as the main window shows
// them at start-up. Both are held in 32-bit floats: the Julian days of our
// era (a whole number and one half near 2.46 million) are exact in that width.

// Julian day at 0 h of the Gregorian date Year-Month-Day (Month 1 to 12).
float JulianDayOfDate(int Year, int Month, int Day);

// Days since the last new Moon, 0 <= age < 29.53, for the Julian day JD; the
// mean lunation is 29.53 days from the new Moon of 2000 January 6.
float MoonAgeOfJulianDay(float JD);
