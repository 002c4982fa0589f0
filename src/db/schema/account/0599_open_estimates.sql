-- The bills of goods received at an estimated price (161) that are still
-- open (not reversed): the estimated-price stock-in queries read the
-- openings from them instead of every estimate ever posted. Only those
-- bills are in the index, so no other posting writes to it.
CREATE INDEX sd_lead_open_estimates ON sd_lead (Date, dcode) WHERE billstyle = 161 AND RED_ndx = 'F' AND Red_Z = 'F';
